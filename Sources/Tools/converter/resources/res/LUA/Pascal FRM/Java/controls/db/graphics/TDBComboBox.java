package graphics;

public class TDBComboBox {
    // resource 138
}
