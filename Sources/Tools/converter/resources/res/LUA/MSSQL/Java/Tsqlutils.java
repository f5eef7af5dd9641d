package Java;

public class Tsqlutils {
    // resource 108
}
