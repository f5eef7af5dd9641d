package transaction;

import datawindow.DataWindow;
import java.util.List;
import org.hibernate.Session;

public class TransactionObject {
    // resource 132
}
