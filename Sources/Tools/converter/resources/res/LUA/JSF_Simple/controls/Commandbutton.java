package controls;

public class Commandbutton {
    // resource 2
}
