package datawindow;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class DataWindowColumn {
    // resource 117
}
