package datawindow;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class DataWindowArgument {
    // resource 125
}
