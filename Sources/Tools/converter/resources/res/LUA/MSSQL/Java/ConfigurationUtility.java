package Java;

public class ConfigurationUtility {
    // resource 107
}
