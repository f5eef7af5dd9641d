package message;

public class MessageUtils {
    // resource 87
}
