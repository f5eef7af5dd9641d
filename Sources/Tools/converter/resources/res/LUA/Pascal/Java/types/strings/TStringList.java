package strings;

public class TStringList {
    // resource 93
}
