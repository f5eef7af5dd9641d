package main;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class Dialog {
    // resource 112
}
