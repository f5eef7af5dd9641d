package datawindow;

public class DataWindowColumn {
    // resource 10
}
