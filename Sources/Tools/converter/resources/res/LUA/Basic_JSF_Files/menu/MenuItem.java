package menu;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class MenuItem {
    // resource 130
}
