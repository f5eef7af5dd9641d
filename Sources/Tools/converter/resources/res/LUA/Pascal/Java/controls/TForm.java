package controls;

public class TForm {
    // resource 88
}
