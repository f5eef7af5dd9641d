package controls;

public class Dropdownlistbox {
    // resource 4
}
