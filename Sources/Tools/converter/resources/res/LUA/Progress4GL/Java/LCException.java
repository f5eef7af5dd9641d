package Java;

public class LCException {
    // resource 84
}
