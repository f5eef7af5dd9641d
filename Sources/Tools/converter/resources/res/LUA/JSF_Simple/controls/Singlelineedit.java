package controls;

public class Singlelineedit {
    // resource 1
}
