package datawindow;

public class DataWindowArgument {
    // resource 13
}
