package Java;

public class XMLUtils {
    // resource 109
}
