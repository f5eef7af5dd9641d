package datawindow;

public class DataWindow {
    // resource 12
}
