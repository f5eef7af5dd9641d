package util;

public class Utility {
    // resource 9
}
