package controls;

public class TToolBar {
    // resource 134
}
