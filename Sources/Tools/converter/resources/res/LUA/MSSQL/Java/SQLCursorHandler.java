package Java;

public class SQLCursorHandler {
    // resource 104
}
