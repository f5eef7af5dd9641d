package number;

public class Currency {
    // resource 97
}
