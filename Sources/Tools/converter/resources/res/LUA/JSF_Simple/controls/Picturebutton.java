package controls;

public class Picturebutton {
    // resource 3
}
