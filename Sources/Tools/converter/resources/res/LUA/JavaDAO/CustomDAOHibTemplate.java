package DAOHibTemplate;

import DAOClasses.DAOInterface;

public class CustomDAOHibTemplate {
    // resource 178
}
