package util;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class Utility {
    // resource 115
}
