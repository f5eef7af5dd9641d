package controls;

public class Datawindow {
    // resource 5
}
