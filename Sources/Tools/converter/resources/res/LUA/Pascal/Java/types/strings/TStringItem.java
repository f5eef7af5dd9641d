package strings;

public class TStringItem {
    // resource 92
}
