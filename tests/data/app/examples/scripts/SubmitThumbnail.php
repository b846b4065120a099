<?php
require __DIR__ . '/common.php';
check_token();
file_put_contents("$store/thumbnail.png", decoded($_POST['content'] ?? ''));
reply(['Response' => 'accepted']);
