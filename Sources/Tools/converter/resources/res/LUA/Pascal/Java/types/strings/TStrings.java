package strings;

public class TStrings {
    // resource 95
}
