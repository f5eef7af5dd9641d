package strings;

public class TDuplicates {
    // resource 90
}
