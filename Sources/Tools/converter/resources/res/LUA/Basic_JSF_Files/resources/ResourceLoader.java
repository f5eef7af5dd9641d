package resources;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class ResourceLoader {
    // resource 129
}
