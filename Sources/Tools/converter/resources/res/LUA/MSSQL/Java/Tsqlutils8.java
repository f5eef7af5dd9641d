package Java;

public class Tsqlutils8 {
    // resource 106
}
