package generalFiles;

public class app {
    // resource 8
}
