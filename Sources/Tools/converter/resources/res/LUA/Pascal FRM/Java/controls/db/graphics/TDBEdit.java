package graphics;

public class TDBEdit {
    // resource 137
}
