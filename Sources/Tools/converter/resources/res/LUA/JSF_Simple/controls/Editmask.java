package controls;

public class Editmask {
    // resource 6
}
