package controller;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class Controller {
    // resource 128
}
