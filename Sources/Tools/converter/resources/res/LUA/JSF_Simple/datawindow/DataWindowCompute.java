package datawindow;

public class DataWindowCompute {
    // resource 11
}
