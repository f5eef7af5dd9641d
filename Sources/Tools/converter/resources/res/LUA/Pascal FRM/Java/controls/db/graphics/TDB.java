package graphics;

public class TDB {
    // resource 136
}
