package JavaUtil;

public class ReportHelpers {
    // resource 102
}
