package menu;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class Menu {
    // resource 131
}
