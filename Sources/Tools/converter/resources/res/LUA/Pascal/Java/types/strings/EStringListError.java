package strings;

public class EStringListError {
    // resource 91
}
