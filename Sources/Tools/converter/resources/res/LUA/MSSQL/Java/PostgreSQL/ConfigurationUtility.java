package PostgreSQL;

public class ConfigurationUtility {
    // resource 105
}
