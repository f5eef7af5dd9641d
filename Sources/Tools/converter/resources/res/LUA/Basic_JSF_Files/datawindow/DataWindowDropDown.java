package datawindow;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class DataWindowDropDown {
    // resource 119
}
