package JavaUtil;

public class DataExtractor {
    // resource 98
}
