package controls;

public class TLabeledEdit {
    // resource 139
}
