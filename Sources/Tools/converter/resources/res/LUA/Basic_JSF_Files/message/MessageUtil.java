package message;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class MessageUtil {
    // resource 126
}
