package controls;

public class TToolButton {
    // resource 135
}
