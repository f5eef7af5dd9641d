package controls;

public class Statictext {
    // resource 7
}
