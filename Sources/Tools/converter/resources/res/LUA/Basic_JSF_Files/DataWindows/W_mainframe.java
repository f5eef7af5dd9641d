package DataWindows;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class W_mainframe {
    // resource 127
}
