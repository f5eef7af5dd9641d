package strings;

public class TNotifyEvent {
    // resource 94
}
