package JavaUtil;

public class DataSetter {
    // resource 100
}
