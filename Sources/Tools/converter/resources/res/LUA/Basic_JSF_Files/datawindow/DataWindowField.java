package datawindow;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class DataWindowField {
    // resource 122
}
