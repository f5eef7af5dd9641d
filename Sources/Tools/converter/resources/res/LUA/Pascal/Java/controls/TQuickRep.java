package controls;

public class TQuickRep {
    // resource 89
}
